#pragma once

#include "data/StaffData.h"

#include <QString>
#include <QtGlobal>

// The lookup dialog's answer: the chosen id on Select, -1 on Cancel; 0
// between calls.
extern qint32 ChosenLookupID;

// Shows the choices in the lookup dialog under the prompt Message, and
// returns the id of the one the user chose, -1 when the user cancelled and 0
// when the dialog closed any other way. Only a result above 0 is a choice.
int PickFromList(const StaffData::Choices& choices, const QString& Message);
// The same over the rows of a two-column statement (text to show, integer id).
int PickFromList(const QString& statement, const QString& Message);
