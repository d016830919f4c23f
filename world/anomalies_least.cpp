// Not yet: nothing opens anomalies; freeing one deletes its record and its
// two nodes as bare headers.
#include "world/anomalies.h"
#include "world/world_object.h"

void anomaly_free(Anomaly* anomaly) {
    if (!anomaly) return;
    delete anomaly->entry_node;
    delete anomaly->exit_node;
    delete anomaly;
}
