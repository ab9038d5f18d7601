// Statistics and frequency tab.
#include "app/Main.h"

void TDuzurIzevoForm::BindStatistics() {}
void TDuzurIzevoForm::ClearStatistics() {}
void TDuzurIzevoForm::ResetFrequencyGrid() {}
