#include "forms/resources.hpp"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function at global scope, so it cannot sit in
// a namespace or a class.
void InitFormsResources() {
    Q_INIT_RESOURCE(forms);
}
