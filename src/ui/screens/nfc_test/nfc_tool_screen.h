#pragma once
// What the NFC test and the relay who-is screens share: the title bar with the drawer, an NFC
// machine of their own that starts its one attempt at once, a body that shows the guiding card of
// the machine's state, and the result dialog that closes the screen.
#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "navigation/app_icon.h"
#include "nfc/bloc_nfc.h"
#include "ui/navigation/page.h"
#include "utils/global_var.h"

class QVBoxLayout;

namespace ixa::ui {

class OverlayDialog;

// The guiding card: title, message, background and text colours, picture ("" for none).
struct NfcGuide {
  QString title;
  QString message;
  QColor background;
  QColor foreground;
  std::string picture;
};

struct NfcResult {
  QString title;
  QString text;
  AppIcon icon = AppIcon::CheckCircle;
  QColor background;
  double textScale = 1.0;            // the text's size relative to the title's
  std::optional<QString> goToLabel;  // the extra go-to button
};

class NfcToolScreen : public Page {
  Q_OBJECT
 public:
  ~NfcToolScreen() override;
  NfcBloc& nfcBloc() const { return *bloc_; }
  const CustomDefaults& flavor() const { return flavor_; }
  // The result dialog shown, while it is.
  OverlayDialog* resultDialog() const;

 protected:
  NfcToolScreen(const RouteArgs& args, Navigator& navigator, const char* logTag);
  // Posts the start event; call at the end of the subclass's constructor.
  void start(NfcEvent startEvent);
  virtual std::optional<NfcGuide> guideOf(const NfcState& state) const = 0;
  virtual void onState(const NfcState& state) = 0;
  // Shows the result dialog; both it and the screen close on any button; `answer` gets true for
  // the go-to button.
  void showResult(const NfcResult& result, std::function<void(bool)> answer = {});
  // The guiding card of "NFC not present or disabled".
  static NfcGuide notAvailableGuide();
  const char* logTag() const { return logTag_; }

 private:
  void draw(const NfcState& state);

  const char* logTag_;
  CustomDefaults flavor_;
  std::unique_ptr<NfcBloc> bloc_;
  QVBoxLayout* column_ = nullptr;
  QWidget* guide_ = nullptr;
  OverlayDialog* result_ = nullptr;
};

}  // namespace ixa::ui
