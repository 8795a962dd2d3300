// Module Prometheus_Checker: the metrics checker's types.
#ifndef PROMETHEUS_CHECKER_HH
#define PROMETHEUS_CHECKER_HH

#include "Prometheus_Types.hh"

#endif
