// The name of a case of a parametrised test: the name of its row in the table.
#pragma once

#include <gtest/gtest.h>

#include <string>

// For the last argument of INSTANTIATE_TEST_SUITE_P. Every table row has a
// name field, written in CamelCase like the names of the tests themselves.
inline constexpr auto case_name = [](const auto &info) { return std::string(info.param.name); };
