#pragma once

class QComboBox;

// Makes a combo box open its list below the box (above it only when there is
// no room below), in the same place whichever entry is chosen. Some styles
// lay the list over the box so that the chosen entry covers it; the entries
// then sit somewhere else each time, and a quick click picks the wrong one.
void dropDownBelow(QComboBox* box);
