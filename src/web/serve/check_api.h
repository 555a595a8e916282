// deckprop serve's /api/check: the span check of a deck as formwork, as
// `deckprop check --format json` gives it.
#ifndef DECKPROP_WEB_SERVE_CHECK_API_H_
#define DECKPROP_WEB_SERVE_CHECK_API_H_

#include <vector>

#include "web/serve/api.h"
#include "web/serve/query.h"

namespace serve {

// GET /api/check?PROFILE&CHECK: PROFILE as /api/calc's, CHECK the check's
// parameters (slab, span, supports, section, groove, concrete_weight,
// self_weight, construction_load, young, fb, deflection_ratio,
// deflection_max) read as the command's options; slab=FROM:TO:STEP or
// supports=1,2,3 give the span table.  A refused parameter is a 400 naming
// it, a deck or a check that faults a 422 with the dialogue's code.
Answer check_answer(const std::vector<QueryParameter>& query);

}  // namespace serve

#endif  // DECKPROP_WEB_SERVE_CHECK_API_H_
