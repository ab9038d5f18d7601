// Banner link hot-spots.
#include "app/Main.h"

void TDuzurIzevoForm::BindBanner() {}
