#pragma once

#include "catalogue.h"
#include "loadcase.h"

#include <QString>
#include <QStringList>

// A state fresh from Initialisierung with the inputs of a line such as
// "mass=10 l2=50 carriage=bottom", written as the batch command takes them.
inline korvix::SelectionState loadCase(const QString &line)
{
    korvix::CaseTexts inputs;
    for (const QString &item : line.split(' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf('=');
        inputs.emplace_back(item.left(equals).toStdString(), item.mid(equals + 1).toStdString());
    }
    korvix::SelectionState state = korvix::freshState();
    korvix::applyInputs(state, inputs);
    return state;
}
