/*
 * Holds two fixed flavour records, the one selected for the process, and the bench parameters. The
 * selection is a pointer set once under a mutex, by selectFlavor or by the first call of
 * FlavorDefaults, whichever comes first; after that it stays.
 */
#include "utils/global_var.h"

#include <mutex>

namespace ixa {
namespace {

std::mutex flavorMutex;
const CustomDefaults* selectedFlavor = nullptr;

}  // namespace

// A single static object, built on the first call, whose address serves as the flavour's identity
// in selectFlavor.
const CustomDefaults& IxaUsbDefaults() {
  static const CustomDefaults d{
      .title = "IXA USB",
      .appFlavor = "ixausb",
      .customerId = 1,
      .colorPrimary = 0xFF2196F3,
      .colorText = 0xFFFFFFFF,
      .colorActionButton = 0xFFF44336,
      .assetLogo = "assets/images/logo_IXA.png",
      .assetDevicesList = "assets/configs/device_list_ixausb.json",
      .assetDspApproach = "assets/gif/animazione_dsp.gif",
      .assetDspHandOver = "assets/images/icona_dsp_hand_over.png",
      .assetKmxApproach = "assets/gif/animazione_kmx.gif",
      .assetKmxHandOver = "assets/images/icona_kmx_hand_over.png",
      .assetZepdApproach = "",
      .assetZepdHandOver = "",
      .assetZepdWhois = "",
      .assetTestNfc = "",
      .nfcMode = false,
      .pdfEnabled = false,
      .supportEmail = "support@ixa-usb.example",
      .warnNoNfc = false,
      .devicesFolder = "ixa",
  };
  return d;
}

const CustomDefaults& DummyDefaults() {
  static const CustomDefaults d{
      .title = "DUMMY NFC",
      .appFlavor = "dummy",
      .customerId = 0,
      .colorPrimary = 0xFF9C27B0,
      .colorText = 0xFF18FFFF,
      .colorActionButton = 0xFF4CAF50,
      .assetLogo = "assets/images/logo_ORV.png",
      .assetDevicesList = "assets/configs/device_list_orv.json",
      .assetDspApproach = "assets/images/icona_dsp_hand_near.png",
      .assetDspHandOver = "assets/images/icona_dsp_hand_over.png",
      .assetKmxApproach = "assets/images/icona_kmx_hand_near.png",
      .assetKmxHandOver = "assets/images/icona_kmx_hand_over.png",
      .assetZepdApproach = "assets/gif/animazione_zepd.gif",
      .assetZepdHandOver = "assets/images/icona_zepd_hand_over.png",
      .assetZepdWhois = "assets/gif/animazione_zepd_whois.gif",
      .assetTestNfc = "assets/gif/animazione_testnfc.gif",
      .nfcMode = true,
      .pdfEnabled = true,
      .supportEmail = "support@dsp-maker.example",
      .warnNoNfc = true,
      .devicesFolder = "dummy",
  };
  return d;
}

const CustomDefaults& FlavorDefaults() {
  const std::scoped_lock lock(flavorMutex);
  // Reading counts as choosing: after a first read here, selectFlavor(IxaUsbDefaults()) returns
  // false while selectFlavor(DummyDefaults()) returns true.
  if (selectedFlavor == nullptr) selectedFlavor = &DummyDefaults();
  return *selectedFlavor;
}

// Compares addresses, not contents: repeating the selected record returns true, an equal copy of
// it returns false. Only the pointer is kept, so the record must live as long as the selection is
// read.
bool selectFlavor(const CustomDefaults& flavor) {
  const std::scoped_lock lock(flavorMutex);
  if (selectedFlavor != nullptr) return selectedFlavor == &flavor;
  selectedFlavor = &flavor;
  return true;
}

// Exact, case-sensitive match; it looks up without selecting, and an unknown key gives null.
const CustomDefaults* flavorByKey(const std::string& key) {
  if (key == IxaUsbDefaults().appFlavor) return &IxaUsbDefaults();
  if (key == DummyDefaults().appFlavor) return &DummyDefaults();
  return nullptr;
}

// Returns one shared, mutable object: a change made through the reference is seen by later
// callers. flavorMutex does not cover it.
ParametriPerCollaudo& ParametriQuarn() {
  // Sample barcode in the bench's 19-character format.
  static ParametriPerCollaudo p{.psw_global = std::nullopt, .serial = 1, .barcode = "DS01B100001502626-O"};
  return p;
}

}  // namespace ixa
