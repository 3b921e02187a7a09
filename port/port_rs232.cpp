#include "port_rs232.hpp"
