#pragma once
// QuarnBench: the logic behind the production bench panel (QuarnWidget). The panel posts the
// operator's choices here and draws what it reads back; the NFC session around a send is the
// panel's, the frames and the serial bookkeeping are this object's.
//
// Guarantees:
// - the serial stays in 0 to 65535, the releases in 10 to 99 (the pickers' ranges);
// - every composed barcode has 19 characters (the settings guarantee the code widths), so the
//   serial-and-barcode frame carries 24 data bytes, as its header's payload length 26 says;
// - the serial moves on only after a send that wrote the frame (finishSerialAndBarcode):
//   a failed write keeps it, so no serial number is burnt unseen;
// - the global password never reaches the log; it is shown only in globalPswText().
// Log lines carry the unit tag "QuarnWidget".
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "collaudo/collaudo_settings.h"
#include "collaudo/serial_step.h"
#include "collaudo/special_frame.h"
#include "utils/global_var.h"

namespace ixa {

class NfcGeneralHeader;

// What the panel does once SendSpecialCmd has answered for "INVIA SERIE&BC".
enum class BenchSendOutcome {
  Advanced,          // written; the serial moved on by one: close the wait dialog
  KeptAtLastSerial,  // written at 65535, which has no next serial: close the wait dialog
  WriteFailed,       // not written; serial kept: close the dialog, red `wrongsomething` toast
};

class QuarnBench final {
 public:
  static constexpr const char* kTag = "QuarnWidget";
  static constexpr int kBenchCount = 7;
  static constexpr std::size_t kBarcodeLength = 19;
  // The device id of every special command.
  static constexpr std::int64_t kSpecialDeviceId = 252;

  // Opening the panel: the record's psw_global = _calcGlobalPsw(its serial), its barcode
  // padded on the left with "0" to 19 characters. The serial starts where the process-wide
  // record `quarn` stands (1 in a fresh run), so reopening the bench carries on instead of
  // handing out serial numbers again. `collaudoParams` and `quarn` may be the same record;
  // both must outlive the bench.
  QuarnBench(ParametriPerCollaudo& collaudoParams, ParametriPerCollaudo& quarn,
             CollaudoSettings settings);
  QuarnBench(const QuarnBench&) = delete;
  QuarnBench& operator=(const QuarnBench&) = delete;

  // Selection lists, each entry labelled "[code] name".
  const std::vector<CodeEntry>& operators() const noexcept { return settings_.operators; }
  const std::vector<CodeEntry>& benches() const noexcept { return benches_; }
  const std::vector<CodeEntry>& brands() const noexcept { return settings_.brands; }
  const std::vector<CodeEntry>& products() const noexcept { return settings_.products; }

  // Each stores a code of its list and logs "COLLAUDATORE = ", "BANCO = ", "BRAND = " or
  // "PRODOTTO = " with it; a code not in the list throws std::invalid_argument.
  void selectOperator(const std::string& code);
  void selectBench(const std::string& code);
  void selectBrand(const std::string& code);
  void selectProduct(const std::string& code);
  const std::string& operatorCode() const noexcept { return operator_; }
  const std::string& benchCode() const noexcept { return bench_; }
  const std::string& brandCode() const noexcept { return brand_; }
  const std::string& productCode() const noexcept { return product_; }

  // The pickers; values outside kReleasePicker / kSerialPicker are clamped into them.
  void setHw(std::int64_t hw) noexcept { hw_ = static_cast<int>(kReleasePicker.clamp(hw)); }
  void setFw(std::int64_t fw) noexcept { fw_ = static_cast<int>(kReleasePicker.clamp(fw)); }
  void setSerial(std::int64_t serial) noexcept { serial_ = kSerialPicker.clamp(serial); }
  int hw() const noexcept { return hw_; }
  int fw() const noexcept { return fw_; }
  std::int64_t serial() const noexcept { return serial_; }
  // "SERIALE :" as 5 digits with leading zeros.
  std::string serialText() const;
  // A stepping button; false (and nothing changed) when it does not apply to the serial.
  bool applyStep(const SerialStep& step) noexcept;

  // The barcode the next send would write, for `today` (shown under "BARCODE:").
  std::string composedBarcode(std::chrono::year_month_day today) const;
  // The panel's build log: "Entering with serial=", "<BUILD> barcode = " (the record's) and
  // "<BUILD2> barcode = " (the composed one).
  void logBuild(std::chrono::year_month_day today) const;
  // The barcode of the last send; empty before the first.
  const std::string& sentBarcode() const noexcept { return sentBarcode_; }
  // The decimal global password of the last send, or the placeholder before the first.
  const std::string& globalPswText() const noexcept { return globalPswText_; }

  // "INVIA SERIE&BC", in three calls around the panel's NFC session:
  // 1. on the button: fixes the barcode, the serial and the global password of this send in
  //    the record and logs "Actual NFC: serial=…, barcode=…";
  void beginSerialAndBarcode(std::chrono::year_month_day today);
  // 2. when the tag is found: sets the header's device id to 252 and builds the frame
  //    (header, serial, global password, barcode, 0, CRC), logging the header bytes only;
  //    std::logic_error without a begun send;
  SpecialFrame serialAndBarcodeFrame(NfcGeneralHeader& setSerialAndBarcodeHeader) const;
  // 3. with SendSpecialCmd's answer: on a write, the serial moves on (not past 65535) and the
  //    process-wide record takes the new serial, the sent barcode and the new serial's global
  //    password ("New NFC: …" logged); on a failed write nothing moves. A session that never
  //    found the tag just never gets here. std::logic_error without a begun send.
  BenchSendOutcome finishSerialAndBarcode(bool written);

  // "GO COLLAUDO": the header's device id set to 252, data one 0 byte, then the CRC. Logs
  // "header: ", "data: " and "all: " with the bytes.
  static SpecialFrame collaudoFrame(NfcGeneralHeader& enableCOLLAUDOHeader);

 private:
  const std::string& select(const std::vector<CodeEntry>& list, const std::string& code,
                            const char* what);

  ParametriPerCollaudo& collaudoParams_;
  ParametriPerCollaudo& quarn_;
  const CollaudoSettings settings_;
  std::vector<CodeEntry> benches_;
  std::string operator_;
  std::string bench_;
  std::string brand_;
  std::string product_;
  int hw_ = 10;
  int fw_ = 10;
  std::int64_t serial_ = 1;
  std::string sentBarcode_;
  std::string globalPswText_;
  bool sendPending_ = false;
};

}  // namespace ixa
