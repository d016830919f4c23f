/*
 * Deletes both discs as AnomalyNode, the type they were allocated as, then the record.
 */
#include "world/anomalies.h"

void anomaly_free(Anomaly* anomaly) {
    if (!anomaly) return;
    delete static_cast<AnomalyNode*>(anomaly->entry_node);
    delete static_cast<AnomalyNode*>(anomaly->exit_node);
    delete anomaly;
}
