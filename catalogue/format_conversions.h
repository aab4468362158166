// Checks that a translated printf format reads the same arguments as the
// English one and asks for no huge field, so a broken message catalogue
// cannot crash the program or flood its output.
#pragma once

// True when both formats are well formed and consume arguments of the same
// types in the same argument positions. Flags, field widths and
// precisions may differ; numbered arguments ("%2$s") may reorder them.
bool same_conversions(const char *english, const char *translation);

// The widest field width or precision that a translated format may ask for.
constexpr int field_width_limit = 255;

// True when the format is well formed and none of its field widths or
// precisions is above field_width_limit.
bool fields_within_limit(const char *format);
