#include "logo_transfer.hpp"
