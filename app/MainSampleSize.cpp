// Sample size calculator pages.
#include "app/Main.h"

void TDuzurIzevoForm::BindSampleSize() {}
