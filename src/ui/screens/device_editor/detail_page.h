#pragma once
// The frame of every detail screen: a full-window page with a title bar and back arrow, a
// column of cards (an icon, a text line and a control each) and the CONFIRM / CLEAR buttons.
//
// The page is a thin view over its editor object: every control posts its change to the editor,
// then sync() redraws every card from the editor (texts, visibility, slider ranges and
// positions, so a slider snaps to the position the editor kept). The back arrow closes with
// CloseReason::BackArrow, the system's back request (Escape, Alt+Left) with SystemBack, CONFIRM
// with Confirm; the subclass turns the reason into its result and hands it back.
#include <QSlider>
#include <functional>
#include <memory>
#include <vector>

#include "editor/detail_editor_common.h"
#include "editor/slider_setting.h"
#include "navigation/app_icon.h"
#include "ui/navigation/page.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QScrollArea;

namespace ixa::ui {


// A QSlider bound to a SliderSetting through ticks: the wheel and the arrow keys move it one
// tick, Page Up / Page Down by the page step (in the editor's numbers), and a left click on the
// track puts the handle where the click was.
class SettingSlider final : public QSlider {
  Q_OBJECT
 public:
  explicit SettingSlider(QWidget* parent = nullptr);
  void setSetting(const SliderSetting& setting);
  void setPageValue(double step) { pageValue_ = step; }
  const SliderSetting& setting() const { return setting_; }
  // The value the slider shows, in the editor's numbers.
  double settingValue() const { return setting_.valueAtTick(value()); }

 Q_SIGNALS:
  void moved(double value);

 private:
  SliderSetting setting_;
  double pageValue_ = kDecibelPageStep;
};

class DetailPage : public Page {
  Q_OBJECT
 public:
  DetailPage(const QString& title, const RouteArgs& args, Navigator& navigator);

  // The system's back request closes the page as CONFIRM does.
  bool interceptBack() override;
  // Closes the page for `reason` (once).
  void close(CloseReason reason);
  // Redraws every card from the editor.
  void sync();
  // Keeps the model the editor works on alive while the page is open, even when the screen
  // underneath replaces its model meanwhile (a read or load finishing).
  void holdModel(std::shared_ptr<const void> model) { model_ = std::move(model); }

 protected:
  using TextFn = std::function<std::string()>;
  using ShownFn = std::function<bool()>;

  // Hands the result for `reason` back; the page is popped afterwards.
  virtual void deliver(CloseReason reason) = 0;
  virtual void clearEditor() = 0;

  void setTitle(const std::string& title);
  // The title, read again at every sync (and so in a new language).
  void setTitleSource(TextFn title);
  // A new language: every card, the title and the buttons are drawn again from the editor, so
  // nothing changed on the page is lost.
  void retranslate() override;
  QWidget* addCard(const char* name, AppIcon icon, TextFn text, ShownFn shown, QWidget* control);
  // `pageStep`: what Page Up / Page Down add, in the slider's numbers (decibels by default).
  SettingSlider* addSliderCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                               std::function<SliderSetting()> setting,
                               std::function<void(double)> move,
                               double pageStep = kDecibelPageStep);
  void addSwitchCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                     std::function<bool()> on, std::function<void(bool)> set);
  // The attenuation of an input or output: a switch or a slider, as its type asks.
  template <typename Editor>
  void addAttenuationCards(Editor& e) {
    addSwitchCard(
        "attSwitchCard", AppIcon::RadioWaves, [&e] { return e.attText(); },
        [&e] { return e.attShown() && e.attIsSwitch(); }, [&e] { return e.attSwitchOn(); },
        [&e](bool on) { e.setAttSwitch(on); });
    addSliderCard(
        "attCard", AppIcon::RadioWaves, [&e] { return e.attText(); },
        [&e] { return e.attShown() && !e.attIsSwitch(); }, [&e] { return e.attSlider(); },
        [&e](double v) { e.moveAttSlider(v); });
  }
  // A drop-down list of (value, text) entries.
  void addDropDownCard(const char* name, AppIcon icon, TextFn text, ShownFn shown,
                       std::function<std::vector<DropDownItem>()> items,
                       std::function<std::optional<std::int64_t>()> selected,
                       std::function<void(std::int64_t)> choose);
  // CONFIRM and CLEAR.
  void addButtons(const QString& confirm, const QString& clear);
  // Extra redraw steps of the subclass (lists, colours).
  void onSync(std::function<void()> step) { syncers_.push_back(std::move(step)); }
  QVBoxLayout* column() const { return column_; }
  const std::shared_ptr<const void>& heldModel() const { return model_; }
  QScrollArea* scroller() const { return scroller_; }

 private:
  QVBoxLayout* column_;
  QPushButton* confirmButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QScrollArea* scroller_;
  std::vector<std::function<void()>> syncers_;
  bool closed_ = false;
  std::shared_ptr<const void> model_;
};

}  // namespace ixa::ui
