// Significance testing pages.
#include "app/Main.h"

void TDuzurIzevoForm::BindSignificanceTests() {}
