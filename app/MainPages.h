// Every instrument page's declarations (app/Page.h): one function per
// instrument file, each listed once in the table of MainPages.cpp, which
// the window binds. A new page adds its function here and its row there;
// the window's own files do not change.
#pragma once

#include "app/Page.h"

#include <functional>
#include <vector>

namespace Ui {
class TDuzurIzevoForm;
}
namespace stats {
class DataListIndex;
}

namespace page {

// What a page may read besides its controls.
struct Sources {
    // The data list's line index, kept up to date by the statistics tab.
    std::function<const stats::DataListIndex&()> listIndex;
};

// Every instrument's declarations, in the table's order.
std::vector<Declaration> DeclareAll(Ui::TDuzurIzevoForm& ui, const Sources& sources);

}  // namespace page

std::vector<page::Declaration> DeclareSignificanceTests(Ui::TDuzurIzevoForm& ui, const page::Sources& sources);
std::vector<page::Declaration> DeclareDifferences(Ui::TDuzurIzevoForm& ui, const page::Sources& sources);
std::vector<page::Declaration> DeclareCrosstab(Ui::TDuzurIzevoForm& ui, const page::Sources& sources);
std::vector<page::Declaration> DeclareWeightsAndScale(Ui::TDuzurIzevoForm& ui, const page::Sources& sources);
std::vector<page::Declaration> DeclareSampleSize(Ui::TDuzurIzevoForm& ui, const page::Sources& sources);
