#include "shell/output_services.h"

#include "output/dial/dial_listing.h"
#include "output/dial/modem_dialog.h"
#include "output/print/count_run.h"
#include "output/print/output_dialog.h"
#include "output/print/output_run.h"
#include "output/tag_set.h"

namespace vx {

void installOutputServices(ScreenServices& services) {
    services.runOutputDialog = runOutputDialog;
    services.runOutput = [](const OutputContext& context, OutputSettings settings) {
        runOutput(context.screen, settings, context.highlighted, context.query,
                  OutputSources{context.currentSource, &context.tags});
    };
    // Without an open database there is nothing to count.
    services.runCount = [](const OutputContext& context) {
        if (context.currentSource != nullptr) runCount(context.screen, context.query, *context.currentSource);
    };
    services.runModemDialog = runModemDialog;
    services.dialListing = [](Surface& screen, DialSettings settings, const ListingRecord& listing) {
        dialListing(screen, settings, listing);
    };
}

}  // namespace vx
