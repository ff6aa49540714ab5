#include "editor/panel_accessible_name.h"

#include "i18n/strings.h"

namespace ixa {

namespace {

// Without the blanks around it and the colon a label ends with on screen ("DC:").
std::string spoken(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t'; };
  while (!text.empty() && (blank(text.back()) || text.back() == ':')) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// A row's value as words: marks and toggles have no text of their own.
std::string spokenValue(const PanelRow& row) {
  switch (row.kind) {
    case PanelRow::Kind::Mark:
    case PanelRow::Kind::Toggle:
      return row.on ? t().switchon() : t().a11y_off();
    case PanelRow::Kind::Blank:
      return {};
    case PanelRow::Kind::Text:
    case PanelRow::Kind::Bar:
      return spoken(row.text);
  }
  return spoken(row.text);
}

}  // namespace

std::string panelAccessibleName(const PanelContent& panel) {
  std::string sentence = spoken(panel.title);
  for (const std::string& line : panel.titleLines) sentence += ", " + spoken(line);
  bool first = true;
  for (const PanelRow& row : panel.rows) {
    std::string part = spoken(row.label);
    const std::string value = spokenValue(row);
    if (!part.empty() && !value.empty()) part += ' ';
    part += value;
    if (part.empty()) continue;
    sentence += first ? ": " : ", ";
    sentence += part;
    first = false;
  }
  return sentence;
}

}  // namespace ixa
