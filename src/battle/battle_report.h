#pragma once
// What a finished battle left on screen and in the store, for the headless
// run's summary line.

#include <string>

// "win dialog open, time scale 0, Gold 45, Mission1Levels 2" (or "loss
// dialog ...") once a result dialog is open and has stopped the time;
// empty before.
std::string resultDialogNote();
