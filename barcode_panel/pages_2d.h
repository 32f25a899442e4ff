// register2DPages: the page makers of the two-dimensional kinds into the barcode panel.
#pragma once

void register2DPages();
