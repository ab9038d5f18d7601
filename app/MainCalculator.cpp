// Desk calculator.
#include "app/Main.h"

void TDuzurIzevoForm::BindCalculator() {}

void TDuzurIzevoForm::InitCalculator()
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(236, 236, 236));
    setPalette(p);
}
