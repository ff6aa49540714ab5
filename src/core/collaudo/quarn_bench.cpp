/*
 * Holds the operator's choices on the bench and turns them into barcodes and special-command
 * frames. A serial-and-barcode send runs in a fixed order: beginSerialAndBarcode freezes its
 * values, serialAndBarcodeFrame builds from them, and finishSerialAndBarcode settles the serial.
 * sendPending_ enforces that order. collaudoFrame stands apart and touches none of this state.
 */
#include "collaudo/quarn_bench.h"

#include <stdexcept>

#include "collaudo/collaudo_texts.h"
#include "collaudo/quarn_barcode.h"
#include "nfc_management/nfc_general_header.h"
#include "nfc_management/nfc_special_command_data.h"
#include "utils/debug_console.h"

namespace ixa {
namespace {

std::vector<CodeEntry> benchList() {
  std::vector<CodeEntry> list;
  for (int i = 1; i <= QuarnBench::kBenchCount; ++i) list.push_back({std::to_string(i), ""});
  return list;
}

// Throwing on an empty list makes the constructor fail, so a constructed bench has a code selected
// in each list.
const std::string& firstCode(const std::vector<CodeEntry>& list, const char* what) {
  if (list.empty())
    throw std::invalid_argument(std::string("QuarnBench: the ") + what + " list is empty");
  return list.front().code;
}

}  // namespace

// Members are initialised in declaration order, so settings_ and benches_ must stay declared
// before the selections that read their first entries.
QuarnBench::QuarnBench(ParametriPerCollaudo& collaudoParams, ParametriPerCollaudo& quarn,
                       CollaudoSettings settings)
    : collaudoParams_(collaudoParams),
      quarn_(quarn),
      settings_(std::move(settings)),
      benches_(benchList()),
      operator_(firstCode(settings_.operators, "operator")),
      bench_(benches_.front().code),
      brand_(firstCode(settings_.brands, "brand")),
      product_(firstCode(settings_.products, "product")),
      serial_(kSerialPicker.clamp(quarn.serial)),
      globalPswText_(collaudo_texts::kGlobalPswPlaceholder) {
  collaudoParams_.psw_global = _calcGlobalPsw(collaudoParams_.serial, settings_.globalPsw);
  // A barcode of 16 characters gets three zeros in front; one of 19 or more is left as it is.
  if (collaudoParams_.barcode.size() < kBarcodeLength) {
    collaudoParams_.barcode.insert(0, kBarcodeLength - collaudoParams_.barcode.size(), '0');
  }
}

// Throws before the caller assigns, so an unknown code leaves the earlier selection in place.
const std::string& QuarnBench::select(const std::vector<CodeEntry>& list, const std::string& code,
                                      const char* what) {
  for (const CodeEntry& entry : list) {
    if (entry.code == code) {
      logInfo(std::string(what) + " = " + code, kTag);
      return entry.code;
    }
  }
  throw std::invalid_argument(std::string("QuarnBench: no ") + what + " with code \"" + code +
                              "\"");
}

void QuarnBench::selectOperator(const std::string& code) {
  operator_ = select(settings_.operators, code, "COLLAUDATORE");
}
void QuarnBench::selectBench(const std::string& code) { bench_ = select(benches_, code, "BANCO"); }
void QuarnBench::selectBrand(const std::string& code) {
  brand_ = select(settings_.brands, code, "BRAND");
}
void QuarnBench::selectProduct(const std::string& code) {
  product_ = select(settings_.products, code, "PRODOTTO");
}

std::string QuarnBench::serialText() const { return ixa::serialText(serial_); }

// The step's own bounds decide first: "-10" takes 11 to 1 but leaves 10 alone. The clamp matters
// only for a step whose bounds would let the result leave the picker's range.
bool QuarnBench::applyStep(const SerialStep& step) noexcept {
  const std::optional<std::int64_t> next = step.apply(serial_);
  if (next) serial_ = kSerialPicker.clamp(*next);
  return next.has_value();
}

std::string QuarnBench::composedBarcode(std::chrono::year_month_day today) const {
  return composeQuarnBarcode({.productCode = product_,
                              .benchCode = bench_,
                              .serial = serial_,
                              .operatorCode = operator_,
                              .hw = hw_,
                              .fw = fw_,
                              .brandCode = brand_},
                             today);
}

void QuarnBench::logBuild(std::chrono::year_month_day today) const {
  logInfo("Entering with serial=" + std::to_string(collaudoParams_.serial), kTag);
  logInfo("<BUILD> barcode = " + collaudoParams_.barcode, kTag);
  logInfo("<BUILD2> barcode = " + composedBarcode(today), kTag);
}

// The barcode, the record's serial and the password come from the same serial_, so they agree
// within one send. Beginning again before finishing replaces the pending values.
void QuarnBench::beginSerialAndBarcode(std::chrono::year_month_day today) {
  sentBarcode_ = composedBarcode(today);
  collaudoParams_.serial = serial_;
  collaudoParams_.psw_global = _calcGlobalPsw(serial_, settings_.globalPsw);
  globalPswText_ = std::to_string(*collaudoParams_.psw_global);
  sendPending_ = true;
  logInfo("Actual NFC: serial=" + std::to_string(serial_) + ", barcode=" + sentBarcode_, kTag);
}

// Reads the frozen serial from the record, not serial_, so moving the picker after the button does
// not alter the frame. The pending flag stays set, so the frame can be built again before the
// finish.
SpecialFrame QuarnBench::serialAndBarcodeFrame(NfcGeneralHeader& header) const {
  if (!sendPending_) throw std::logic_error("QuarnBench: no serial-and-barcode send was begun");
  if (sentBarcode_.size() != kBarcodeLength) {
    // The header says 26 payload bytes; another length would be cut or overrun on the device.
    throw std::logic_error("QuarnBench: the barcode has " + std::to_string(sentBarcode_.size()) +
                           " characters instead of 19");
  }
  // Must precede build, which takes the header as it stands.
  header.setDeviceID(kSpecialDeviceId);
  const std::vector<std::uint8_t> data = NfcSpecialCommandData::setSerialAndBarcode(
      collaudoParams_.serial, *collaudoParams_.psw_global, sentBarcode_);
  logInfo("header: " + hexBytes(header.headerBytes()), kTag);
  // Data bytes 2 and 3 hold the global password.
  return SpecialFrame::build(header, data, {2, 3});
}

BenchSendOutcome QuarnBench::finishSerialAndBarcode(bool written) {
  if (!sendPending_) throw std::logic_error("QuarnBench: no serial-and-barcode send was begun");
  // Cleared for both outcomes, so a retry after a failed write needs a new begin.
  sendPending_ = false;
  if (!written) {
    logError("Writing serial and barcode failed: serial kept at " + std::to_string(serial_), kTag);
    return BenchSendOutcome::WriteFailed;
  }
  // The "+1" entry exists in kSerialSteps, so the lookup is not null here. It stops at 65534,
  // which is why 65535 reports KeptAtLastSerial.
  const bool advanced = applyStep(*findSerialStep("+1"));
  // The record pairs the next serial with the barcode just written: after sending 100 it holds
  // serial 101 and the barcode of 100.
  quarn_.serial = serial_;
  quarn_.barcode = sentBarcode_;
  quarn_.psw_global = _calcGlobalPsw(serial_, settings_.globalPsw);
  logInfo("New NFC: serial=" + std::to_string(serial_) + ", barcode=" + sentBarcode_, kTag);
  return advanced ? BenchSendOutcome::Advanced : BenchSendOutcome::KeptAtLastSerial;
}

// The data carries no password, so the whole frame may be logged, unlike the serial-and-barcode
// one.
SpecialFrame QuarnBench::collaudoFrame(NfcGeneralHeader& header) {
  header.setDeviceID(kSpecialDeviceId);
  const std::vector<std::uint8_t> data = NfcSpecialCommandData::enableCOLLAUDO();
  const SpecialFrame frame = SpecialFrame::build(header, data);
  logInfo("header: " + hexBytes(header.headerBytes()), kTag);
  logInfo("data: " + hexBytes(data), kTag);
  logInfo("all: " + hexBytes(frame.bytes), kTag);
  return frame;
}

}  // namespace ixa
