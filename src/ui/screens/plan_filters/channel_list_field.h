#pragma once
// One input's line of the planning page: the channels typed as text ("21, 25-27, 34>40"), with
// typing help for the channel being typed (the plan's names, whatever was typed before it kept)
// and a button whose menu picks a channel of the plan by band and adds it to the list.
#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ixa {
class PlanChannels;
}

namespace ixa::ui {

class ChannelListField final : public QWidget {
  Q_OBJECT
 public:
  // `channels` gives the names offered; `inputName` names the line for screen readers.
  ChannelListField(const PlanChannels& channels, const QString& inputName, QWidget* parent);

  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* pickButton() const { return pick_; }

  // Adds the channel named `label` to the list, as the menu does.
  void addChannel(const QString& label);

 Q_SIGNALS:
  void textChanged();

 private:
  QLineEdit* edit_ = nullptr;
  QToolButton* pick_ = nullptr;
};

}  // namespace ixa::ui
