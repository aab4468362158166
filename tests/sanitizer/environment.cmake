# Included by CTest before the tests of a build made with QUARVEL_SANITIZE:
# the options of the sanitizer runtimes, for every test and for every
# program that a test starts. The first report ends the process; leaks are
# searched for at exit, and only what leaks.supp names may be left.
set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/leaks.supp:print_suppressions=0")
