// The data-merge modes the plug-in can make: each mode's maker in the shell's
// factory table, so that picking a mode in the data-merge submenu creates its
// controller (and deletes the one before: exactly one lives at a time).
#pragma once

#include "shell/controllers.h"

// Puts one mode's maker into the factory table (mode 0..3; others are ignored).
void registerKumihanMode(ai_int16 mode, KumihanCtrlrMaker maker);
// Every built mode's maker; the plug-in's start-up runs it (shell/product_plugin.cpp).
void registerMergePanel();
