#pragma once
// The factory screens' routes: "dsp-collaudo", "dsp-collaudo-extravalues", "collaudo-graphics".
namespace ixa::ui {

class Navigator;

void registerCollaudoScreens(Navigator& navigator);

}  // namespace ixa::ui
