// The regular-expression tokens that the date layouts are built from.
#pragma once

// The regular-expression tokens the date layouts are built from. The parser recognises a date
// component by the exact text of a layout's group, so layouts and parser share these texts.
namespace DateTokens {
inline constexpr char Year4[] = R"((\d{4}))";
// Two digits: a two-digit year, and in one layout two fraction digits.
inline constexpr char Year2[] = R"((\d{2}))";
inline constexpr char Month[] = R"((1[0-2]|0?[0-9]))";
inline constexpr char Month2[] = R"((1[0-2]|0[0-9]))";
// A month word: characters that are not digits, blanks, "-" or "\".
inline constexpr char MonthWord[] = R"(([^\d\s\-\\]*))";
inline constexpr char Day[] = R"(([1|2][0-9]|3[0-1]|0?[0-9]))";
inline constexpr char Day2[] = R"(([1|2][0-9]|3[0-1]|0[0-9]))";
inline constexpr char Hour[] = R"((2[0-4]|1[0-9]|0?[0-9]))";
inline constexpr char Minute[] = R"(([0-5]?[0-9]))";
inline constexpr char Second[] = R"((0?[0-9]|[1-5][0-9]))";
inline constexpr char Fraction3[] = R"((\d{3}))";
inline constexpr char Fraction6[] = R"((\d{6}))";
inline constexpr char Fraction7[] = R"((\d{7}))";
inline constexpr char Fraction9[] = R"((\d{9}))";
// The AM/PM word: characters that are not digits or blanks.
inline constexpr char AmPm[] = R"(([^\d\s]*))";
// Groups of single layouts: the century digits before a two-digit year, one fraction digit.
inline constexpr char Century[] = R"((19|20))";
inline constexpr char Fraction1[] = R"((\d))";
} // namespace DateTokens
