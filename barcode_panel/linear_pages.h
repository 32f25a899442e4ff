// The page makers of the linear kinds (Codabar to POSTNET) for the barcode panel.
#pragma once

// Registers the pages of panel kinds 6 to 19 with registerBarcodePage; the
// plug-in's start-up calls it with the other kinds' registrations.
void registerLinearPages();
