// dsptool special CARD [VALUE] [--flavour F] [--global-psw N] [--reveal]: the frame a card of
// the extra-values screen sends (header with device id 252, data, CRC) as upper-case hex, one
// space between bytes. VALUE goes through the card's entry rules (clamped to the card's range,
// texts cut to its length); without it the card's initial value is sent. --global-psw replaces
// the password the SERIAL card derived from its serial.
// dsptool special UPGRADE: the two upgrade step frames, one per line.
// Password bytes, and the CRC computed over them, print as ** unless --reveal is given.
#include <charconv>
#include <iostream>
#include <string>

#include "collaudo/collaudo_extra_values.h"
#include "collaudo/collaudo_settings.h"
#include "collaudo/upgrade_steps.h"
#include "command_registry.h"
#include "nfc_management/nfc_command_headers.h"
#include "utils/global_var.h"

namespace {

std::string cardNames(const ixa::CollaudoExtraValues& values) {
  std::string all;
  for (const ixa::GeneralValueCard& card : values.cards()) {
    if (card.card() == ixa::CollaudoCard::GBL_PSW) continue;
    all += all.empty() ? "" : ", ";
    all += ixa::CollaudoExtraValues::commandName(card);
  }
  return all;
}

std::int64_t globalPswOption(const std::string& text) {
  return dsptool::wholeNumberArg(text, "--global-psw", 0, 65535, /*secret=*/true);
}

int runSpecial(const dsptool::Args& args) {
  const std::string& name = args.at(0, "CARD");
  if (args.positional().size() > 2) throw dsptool::ToolError("special takes CARD and one VALUE");
  const bool reveal = args.flag("--reveal");
  const auto globalPswText = args.option("--global-psw");
  const ixa::CollaudoSettings settings = ixa::CollaudoSettings::load();
  ixa::CollaudoExtraValues values(settings);
  ixa::GeneralValueCard* card = values.findByName(name);
  if (card == nullptr || card->card() == ixa::CollaudoCard::GBL_PSW) {
    throw dsptool::ToolError("no card " + name + " sends a frame (" + cardNames(values) + ")");
  }
  const bool upgrade = card->card() == ixa::CollaudoCard::UPGRADE;
  const bool serial = card->card() == ixa::CollaudoCard::SERIAL;
  if (globalPswText && !serial) throw dsptool::ToolError("--global-psw applies to SERIAL only");
  if (args.positional().size() == 2) {
    if (upgrade || !card->modifiable()) {
      throw dsptool::ToolError(ixa::CollaudoExtraValues::commandName(*card) + " takes no VALUE");
    }
    if (const auto why = card->refusal(args.positional()[1])) {
      throw dsptool::ToolError("VALUE of " + name + " " + *why);
    }
    card->submit(args.positional()[1]);
  }
  if (globalPswText) values.setGlobalPsw(globalPswOption(*globalPswText));

  dsptool::selectFlavourOption(args);
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  if (upgrade) {
    for (int step = 0; step < ixa::UpgradeSteps::kCount; ++step) {
      std::cout << ixa::UpgradeSteps::frame(step, headers.enableUPGRADEHeader).toHex(reveal)
                << '\n';
    }
    return 0;
  }
  std::cout << card->frame(headers).toHex(reveal) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("special", {.usage = "CARD [VALUE] [--flavour F] [--global-psw N] [--reveal]",
                            .valueOptions = {"--flavour", "--global-psw"},
                            .run = runSpecial,
                            .flagOptions = {"--reveal"}});
