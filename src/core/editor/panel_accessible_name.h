#pragma once
// What a screen reader says for a summary panel of the editor frame: one sentence with the
// panel's title and each row's label and value ("VHF/UHF input: DC off, AMP +40 dB").
#include <string>

#include "editor/panel_row.h"

namespace ixa {

std::string panelAccessibleName(const PanelContent& panel);

}  // namespace ixa
