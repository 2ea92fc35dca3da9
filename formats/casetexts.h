#pragma once

// A load case as texts by input key: as korvix-select takes its NAME=VALUE
// arguments, a load case file holds it, the window shows it and the report
// prints it. Plain C++, so that the command-line output writes the same texts.

#include "loadcaseinputs.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvix {

// Key and text, in the order given; a later text of the same key stands.
using CaseTexts = std::vector<std::pair<std::string, std::string>>;

// Every input of the table in its order: the text that stands for it in
// given, or its text as the program starts (empty for a number field).
CaseTexts completeCase(const CaseTexts &given);

// The longest text a field of the window holds, in UTF-16 code units.
inline constexpr std::size_t kMaxTextLength = 32767;

// What a text that is no UTF-8 is, worded as problemText words the others.
inline constexpr std::string_view kNoUtf8Problem = "is no UTF-8 text";

// Why a file cannot hold this text for the input, or empty when it can. Files
// hold what the window can show: besides the entry rule of korvix-select a
// number field or the speed may be empty (the input as the program starts); the speed
// must be one of its field's steps. Every text must be UTF-8 and fit into its field.
std::string caseTextProblem(const LoadCaseInput &input, std::string_view text);

} // namespace korvix
