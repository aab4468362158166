// Checks that a translated printf format reads the same arguments as the
// English one, so a broken message catalogue cannot crash the program.
#pragma once

// True when both formats are well formed and consume arguments of the same
// types in the same argument positions. Flags, field widths and
// precisions may differ; numbered arguments ("%2$s") may reorder them.
bool same_conversions(const char *english, const char *translation);
