// The seven significance test pages as the window tests see them: the
// page, its inputs in reading order and its outputs in writing order.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A fixed table from which tests look up a page's edits by object name. SignificancePages builds
// the list once, and SignificancePageById searches it in order and returns a reference into that
// same list, so neither result is the caller's to free. Result names come from
// SignificanceResults, which appends the page id to fixed stems.
struct SignificancePage {
    QString id;  // "F1" .. "F7"
    QString sheet;  // the tab page holding it
    QStringList inputs;
    QStringList outputs;
};

inline QStringList SignificanceResults(const QString& id)
{
    return {"EditZScore" + id, "EditTwoTailSig" + id, "EditTwoTailConf" + id, "EditOneTailSig" + id,
            "EditOneTailConf" + id};
}

inline const QList<SignificancePage>& SignificancePages()
{
    // Built on the first call, then shared by later ones. F4 puts four outputs of its own ahead of
    // the five shared ones, nine in all.
    static const QList<SignificancePage> pages{
        {"F1", "TabSheet3", {"EditP1F1", "EditP2F1", "EditNF1"}, SignificanceResults("F1")},
        {"F2", "TabSheet4", {"EditP1F2", "EditP2F2", "EditN1F2", "EditN2F2"}, SignificanceResults("F2")},
        {"F3", "TabSheet5", {"EditObservedpF3", "EditTheoreticalPF3", "EditNF3"}, SignificanceResults("F3")},
        {"F4",
         "TabSheet6",
         {"EditSample_11", "EditSample_10", "EditSample_01", "EditSample_00"},
         QStringList{"Editp1F4", "Editp2F4", "EditNF4", "EditCorrelationF4"} + SignificanceResults("F4")},
        {"F5",
         "TabSheet7",
         {"EditMean1F5", "EditStdDev1F5", "EditN1F5", "EditMean2F5", "EditStdDev2F5", "EditN2F5"},
         SignificanceResults("F5")},
        {"F6", "TabSheet8", {"EditXF6", "EditMF6", "EditSF6", "EditNF6"}, SignificanceResults("F6")},
        {"F7",
         "TabSheet9",
         {"Editx1F7", "Edits1F7", "Editx2F7", "Edits2F7", "EditrF7", "EditnF7"},
         SignificanceResults("F7")},
    };
    return pages;
}

inline const SignificancePage& SignificancePageById(const QString& id)
{
    for (const SignificancePage& page : SignificancePages())
        if (page.id == id)
            return page;
    // qFatal ends the program, so a mistyped id never yields a reference to nothing.
    qFatal("no significance test page %s", qPrintable(id));
}
