// Parts of the window not built yet; each moves to its own file as it lands.
#include "app/Main.h"

void TDuzurIzevoForm::BindBanner() {}
void TDuzurIzevoForm::BindSignificanceTests() {}
void TDuzurIzevoForm::BindStatistics() {}
void TDuzurIzevoForm::ClearStatistics() {}
void TDuzurIzevoForm::ResetFrequencyGrid() {}
void TDuzurIzevoForm::BindSampleSize() {}
void TDuzurIzevoForm::BindCalculator() {}
void TDuzurIzevoForm::InitCalculator()
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    setPalette(p);
}
