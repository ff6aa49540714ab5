#pragma once
// The pictures the screens show, by meaning. The view layer draws each from the icon font and
// falls back to a short text label when the font is missing.
namespace ixa {

enum class AppIcon {
  Home,
  Nfc,
  GasMeter,  // the ZEPD relay
  Mail,
  Usb,
  Device,  // a generic device pictogram
  CheckCircle,
  CancelCircle,
  Upload,
  Download,
  Pdf,
  Lock,
  WindowClose,
  Book,
  TapAndPlay,
  Pen,
  RadioWaves,
  Help,
  Menu,
  Back,
  Warning,
  Trash,
  Close,
  ArrowLeftCircle,
  PlaylistAdd,  // pick an item to add to a list
};

}  // namespace ixa
