#pragma once
// CollaudoTestGraphicsScreen ("collaudo-graphics"): the NFC dialogs drawn side by side in a
// column, to check their look. Nothing is sent.
#include "ui/navigation/page.h"

namespace ixa::ui {

class CollaudoTestGraphicsScreen final : public Page {
  Q_OBJECT
 public:
  CollaudoTestGraphicsScreen(const RouteArgs& args, Navigator& navigator);
};

}  // namespace ixa::ui
