/*
 * Builds the bottom bar from the flavour's flags and the device kind. The push order is the
 * display order, and each condition drops its own buttons without moving the others. With
 * pdfEnabled set and nfcMode clear, a DSPUSB device gets all seven buttons. With pdfEnabled clear
 * and nfcMode set, a DSPZEPD device gets only LOAD, SAVE and RESET.
 */
#include "device_manager_view/bottom_bar.h"

#include "i18n/strings.h"

namespace ixa {

std::vector<BottomBarButton> bottomBarButtons(const CustomDefaults& flavor, OrvDeviceType type) {
  const Translations& text = t();
  const bool usb = type == OrvDeviceType::DSPUSB;
  std::vector<BottomBarButton> buttons;
  buttons.push_back({BottomBarAction::Load, text.load(), AppIcon::Upload, "Ctrl+O", "LOAD"});
  buttons.push_back({BottomBarAction::Save, text.save(), AppIcon::Download, "Ctrl+S", "SAVE"});
  if (flavor.pdfEnabled) {
    buttons.push_back({BottomBarAction::Pdf, "PDF", AppIcon::Pdf, "Ctrl+E", "PDF"});
  }
  if (type != OrvDeviceType::DSPZEPD) {
    buttons.push_back(
        {BottomBarAction::Password, text.passcode(), AppIcon::Lock, "Ctrl+Shift+P", "PSW"});
  }
  buttons.push_back(
      {BottomBarAction::Reset, text.reset(), AppIcon::WindowClose, "Ctrl+Shift+R", "RESET"});
  if (!flavor.nfcMode) {
    // The device kind changes only the icon here; label, shortcut and name stay the same, so logs
    // read alike for both.
    buttons.push_back({BottomBarAction::Read, text.read(),
                       usb ? AppIcon::Book : AppIcon::TapAndPlay, "Ctrl+R", "READ"});
    buttons.push_back({BottomBarAction::Write, text.write(),
                       usb ? AppIcon::Pen : AppIcon::RadioWaves, "Ctrl+Shift+W", "WRITE"});
  }
  return buttons;
}

std::string bottomBarLogLine(const BottomBarButton& button) {
  return "_DeviceManagerScreen.bottomNavigationBar -> clicked on " + button.name;
}

bool showsAttachMark(OrvDeviceType type) { return type == OrvDeviceType::DSPUSB; }

}  // namespace ixa
