#pragma once
// Flavour records and the process-wide values shared between units.
#include <cstdint>
#include <optional>
#include <string>

namespace ixa {

// One build flavour: fixed at start-up, never changed.
struct CustomDefaults {
  std::string title;
  std::string appFlavor;
  std::int64_t customerId = 0;
  std::uint32_t colorPrimary = 0;  // ARGB
  std::uint32_t colorText = 0;
  std::uint32_t colorActionButton = 0;
  std::string assetLogo;
  std::string assetDevicesList;
  std::string assetDspApproach;
  std::string assetDspHandOver;
  std::string assetKmxApproach;
  std::string assetKmxHandOver;
  std::string assetZepdApproach;
  std::string assetZepdHandOver;
  std::string assetZepdWhois;
  std::string assetTestNfc;
  bool nfcMode = false;
  bool pdfEnabled = false;
  std::string supportEmail;
  bool warnNoNfc = false;
  std::string devicesFolder;
};

const CustomDefaults& IxaUsbDefaults();
const CustomDefaults& DummyDefaults();

// The selected flavour. Reading it before selectFlavor() selects DummyDefaults for good.
const CustomDefaults& FlavorDefaults();
// Selects the flavour once; returns false (and changes nothing) when one is already fixed.
bool selectFlavor(const CustomDefaults& flavor);
// Looks a flavour up by its key ("ixausb" or "dummy").
const CustomDefaults* flavorByKey(const std::string& key);

// The production bench's parameters.
struct ParametriPerCollaudo {
  std::optional<std::int64_t> psw_global;
  std::int64_t serial = 1;
  std::string barcode;
};
ParametriPerCollaudo& ParametriQuarn();

}  // namespace ixa
