// dsptool bench-frame SERIAL HW FW --operator C --bench C --brand C --product C
//   --date YYYY-MM-DD [--flavour F] [--reveal]:
// what the production bench's "INVIA SERIE&BC" writes on that date: the composed barcode on
// one line, the serial-and-barcode frame (device id 252) in upper-case hex on the next. The
// codes are those of the bench settings. Password bytes, and the CRC computed over them,
// print as ** unless --reveal is given.
#include <charconv>
#include <chrono>
#include <iostream>
#include <string>

#include "collaudo/collaudo_settings.h"
#include "collaudo/quarn_bench.h"
#include "command_registry.h"
#include "nfc_management/nfc_command_headers.h"
#include "utils/global_var.h"

namespace {

std::int64_t numberArg(const std::string& text, const std::string& what, std::int64_t min,
                       std::int64_t max) {
  return dsptool::wholeNumberArg(text, what, min, max);
}

// Checks go from shape to calendar: the length and the two dashes first, then each field's range,
// then whether the day exists. A missing option, a malformed one and an impossible date each get
// their own message.
std::chrono::year_month_day dateOption(const dsptool::Args& args) {
  const auto text = args.option("--date");
  if (!text) throw dsptool::ToolError("--date YYYY-MM-DD is required");
  // Runs only when called, after the shape check below, so the fixed offsets 0, 5 and 8 lie inside
  // the ten characters.
  const auto part = [&](std::size_t from, std::size_t count, std::int64_t min, std::int64_t max) {
    return numberArg(text->substr(from, count), "--date " + *text + " (YYYY-MM-DD)", min, max);
  };
  if (text->size() != 10 || (*text)[4] != '-' || (*text)[7] != '-') {
    throw dsptool::ToolError("--date must read YYYY-MM-DD, not \"" + *text + "\"");
  }
  const std::chrono::year_month_day date{
      std::chrono::year{static_cast<int>(part(0, 4, 0, 9999))},
      std::chrono::month{static_cast<unsigned>(part(5, 2, 1, 12))},
      std::chrono::day{static_cast<unsigned>(part(8, 2, 1, 31))}};
  // The field ranges alone let 2023-02-30 through, since 30 is within 1..31; ok() knows month
  // lengths and leap years, so 2024-02-29 passes and 2023-02-29 does not.
  if (!date.ok()) throw dsptool::ToolError("--date " + *text + " does not exist");
  return date;
}

std::string codes(const std::vector<ixa::CodeEntry>& list) {
  std::string all;
  for (const ixa::CodeEntry& e : list) all += (all.empty() ? "" : ", ") + e.code;
  return all;
}

// Accepts a code only if the bench's own list holds it, then hands it to the given member
// function. A missing option and an unknown code end in the same throw; only the latter adds the
// "not ..." part. An empty list refuses everything.
void select(const dsptool::Args& args, const std::string& option,
            const std::vector<ixa::CodeEntry>& list,
            void (ixa::QuarnBench::*choose)(const std::string&), ixa::QuarnBench& bench) {
  const auto code = args.option(option);
  for (const ixa::CodeEntry& e : list) {
    if (code && e.code == *code) return (bench.*choose)(*code);
  }
  throw dsptool::ToolError(option + " must be one of " + codes(list) +
                           (code ? ", not \"" + *code + "\"" : ""));
}

int runBenchFrame(const dsptool::Args& args) {
  if (args.positional().size() != 3) throw dsptool::ToolError("bench-frame takes SERIAL HW FW");
  // The serial must fit an unsigned 16-bit number; HW and FW must have two digits without a
  // leading zero, so 9 and 100 are refused.
  const std::int64_t serial = numberArg(args.positional()[0], "SERIAL", 0, 65535);
  const std::int64_t hw = numberArg(args.positional()[1], "HW", 10, 99);
  const std::int64_t fw = numberArg(args.positional()[2], "FW", 10, 99);
  const std::chrono::year_month_day date = dateOption(args);

  // One record serves as both of the bench's record arguments: it has the serial, no password and
  // an empty barcode.
  ixa::ParametriPerCollaudo record{.psw_global = std::nullopt, .serial = serial, .barcode = ""};
  ixa::QuarnBench bench(record, record, ixa::CollaudoSettings::load());
  select(args, "--operator", bench.operators(), &ixa::QuarnBench::selectOperator, bench);
  select(args, "--bench", bench.benches(), &ixa::QuarnBench::selectBench, bench);
  select(args, "--brand", bench.brands(), &ixa::QuarnBench::selectBrand, bench);
  select(args, "--product", bench.products(), &ixa::QuarnBench::selectProduct, bench);
  bench.setHw(hw);
  bench.setFw(fw);
  bench.setSerial(serial);

  // The flavour option is applied before FlavorDefaults() is read for the customer id the headers
  // are built with.
  dsptool::selectFlavourOption(args);
  ixa::NfcCommandHeaders headers(ixa::FlavorDefaults().customerId);
  // The date is given to the bench before the frame is requested, and the barcode is read back
  // only after that.
  bench.beginSerialAndBarcode(date);
  const ixa::SpecialFrame frame = bench.serialAndBarcodeFrame(headers.setSerialAndBarcode);
  std::cout << bench.sentBarcode() << '\n' << frame.toHex(args.flag("--reveal")) << '\n';
  return 0;
}

}  // namespace

DSPTOOL_COMMAND("bench-frame",
                {.usage = "SERIAL HW FW --operator C --bench C --brand C --product C "
                          "--date YYYY-MM-DD [--flavour F] [--reveal]",
                 .valueOptions = {"--operator", "--bench", "--brand", "--product", "--date",
                                  "--flavour"},
                 .run = runBenchFrame,
                 .flagOptions = {"--reveal"}});
