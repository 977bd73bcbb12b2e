/*
 * Maps editor language ids to the comment and string syntax that source() in
 * front/source_filter.cpp walks line by line. Each list in a table ends at a null entry, where the
 * filter's loops stop. String openings are tried in order, so a longer opening sits before any
 * opening that is its prefix. Several ids share one table, and the lookup finds a table by its
 * exact name.
 */
#include "front/source_syntax.h"

#include <cstring>

namespace tirvak_front {

namespace {

// C and the languages that took its comments.
constexpr SourceSyntax kC = {
    {"//", nullptr},
    false,
    {{"/*", "*/", false, true, true}, {nullptr, nullptr, false, false, false}},
    {{"\"", "\"", true, false, true}, {"'", "'", true, false, false}, {nullptr, nullptr, false, false, false}},
    true};
// Text blocks go first: tried later, """ would read as an empty string "" followed by an opening
// quote.
constexpr SourceSyntax kJava = {
    {"//", nullptr},
    false,
    {{"/*", "*/", false, true, true}, {nullptr, nullptr, false, false, false}},
    {{"\"\"\"", "\"\"\"", true, true, true}, {"\"", "\"", true, false, true}, {"'", "'", true, false, false},
     {nullptr, nullptr, false, false, false}},
    true};
// shortCharacterLiterals is false and every quote is prose, so 'hello' is checked just like
// "hello".
constexpr SourceSyntax kJavaScript = {
    {"//", nullptr},
    false,
    {{"/*", "*/", false, true, true}, {nullptr, nullptr, false, false, false}},
    {{"`", "`", true, true, true}, {"\"", "\"", true, false, true}, {"'", "'", true, false, true},
     {nullptr, nullptr, false, false, false}},
    false};
// Backquoted raw strings run over lines and take no escapes.
constexpr SourceSyntax kGo = {
    {"//", nullptr},
    false,
    {{"/*", "*/", false, true, true}, {nullptr, nullptr, false, false, false}},
    {{"`", "`", false, true, true}, {"\"", "\"", true, false, true}, {"'", "'", true, false, false},
     {nullptr, nullptr, false, false, false}},
    true};
// A raw string ends only at "#, with no escapes; a quote that does not close within 12 bytes stays
// code, as in the lifetime 'a.
constexpr SourceSyntax kRust = {
    {"//", nullptr},
    false,
    {{"/*", "*/", false, true, true}, {nullptr, nullptr, false, false, false}},
    {{"r#\"", "\"#", false, true, true}, {"\"", "\"", true, true, true}, {"'", "'", true, false, false},
     {nullptr, nullptr, false, false, false}},
    true};
constexpr SourceSyntax kPython = {
    {"#", nullptr},
    false,
    {{nullptr, nullptr, false, false, false}},
    {{"\"\"\"", "\"\"\"", true, true, true}, {"'''", "'''", true, true, true}, {"\"", "\"", true, false, true},
     {"'", "'", true, false, true}, {nullptr, nullptr, false, false, false}},
    false};
// '#' opens a comment only at a line's start or after a blank, so ${#name} stays code.
constexpr SourceSyntax kShell = {
    {"#", nullptr},
    true,
    {{nullptr, nullptr, false, false, false}},
    {{"\"", "\"", true, true, true}, {"'", "'", false, true, true}, {nullptr, nullptr, false, false, false}},
    false};
// Quoted strings here end with the line: source() forgets one that is still open there.
constexpr SourceSyntax kYaml = {
    {"#", nullptr},
    true,
    {{nullptr, nullptr, false, false, false}},
    {{"\"", "\"", true, false, true}, {"'", "'", false, false, true}, {nullptr, nullptr, false, false, false}},
    false};
constexpr SourceSyntax kToml = {
    {"#", nullptr},
    false,
    {{nullptr, nullptr, false, false, false}},
    {{"\"\"\"", "\"\"\"", true, true, true}, {"'''", "'''", false, true, true}, {"\"", "\"", true, false, true},
     {"'", "'", false, false, true}, {nullptr, nullptr, false, false, false}},
    false};
// The line comment "--" also begins "--[["; source() then leaves it to the block-comment loop, so
// such a comment may run on until ]].
constexpr SourceSyntax kLua = {
    {"--", nullptr},
    false,
    {{"--[[", "]]", false, true, true}, {nullptr, nullptr, false, false, false}},
    {{"[[", "]]", false, true, true}, {"\"", "\"", true, false, true}, {"'", "'", true, false, true},
     {nullptr, nullptr, false, false, false}},
    false};
// Languages whose only comments start with '#' (Ruby, Perl, R, CMake,
// Makefiles, Dockerfiles) read well enough as shell.

struct Named {
  const char* id;
  const SourceSyntax* syntax;
};
constexpr Named kLanguages[] = {
    {"c", &kC},           {"cpp", &kC},          {"objective-c", &kC},    {"objective-cpp", &kC},
    {"cuda-cpp", &kC},    {"csharp", &kC},       {"swift", &kC},          {"kotlin", &kC},
    {"scala", &kC},       {"dart", &kC},         {"java", &kJava},        {"javascript", &kJavaScript},
    {"typescript", &kJavaScript}, {"javascriptreact", &kJavaScript}, {"typescriptreact", &kJavaScript},
    {"go", &kGo},         {"rust", &kRust},      {"python", &kPython},    {"shellscript", &kShell},
    {"sh", &kShell},      {"bash", &kShell},     {"zsh", &kShell},        {"ruby", &kShell},
    {"perl", &kShell},    {"r", &kShell},        {"cmake", &kShell},      {"makefile", &kShell},
    {"dockerfile", &kShell}, {"yaml", &kYaml},   {"toml", &kToml},        {"lua", &kLua},
};

}  // namespace

// An exact, case-sensitive match; null for ids not listed, such as "markdown".
const SourceSyntax* SourceSyntaxFor(const std::string& languageId) {
  for (const Named& language : kLanguages) {
    if (languageId == language.id) return language.syntax;
  }
  return nullptr;
}

}  // namespace tirvak_front
