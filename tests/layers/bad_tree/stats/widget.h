#pragma once
// Only the windowing layer builds widgets.
#include <QDialog>
