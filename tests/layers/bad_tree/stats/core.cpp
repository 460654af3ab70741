// A file of the Qt-free core.
#include <QString>
