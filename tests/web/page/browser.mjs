// The browser a scenario runs in: PELMOR_PAGE_ENGINE (set by CTest) names
// it, chromium (the default) or firefox.

import {launchChromium} from './chromium.mjs';
import {launchFirefox} from './firefox.mjs';

export const engine = process.env.PELMOR_PAGE_ENGINE || 'chromium';

const launchers = {chromium: launchChromium, firefox: launchFirefox};

export function launchBrowser(modules, options) {
  const launch = launchers[engine];
  if (!launch) throw new Error(`PELMOR_PAGE_ENGINE=${engine}: not one of ${Object.keys(launchers).join(', ')}`);
  return launch(modules, options);
}

// The status that CTest takes for a skipped test (SKIP_RETURN_CODE).
export const kSkipped = 77;

// A scenario that only |wanted| can run: in any other engine it says why
// and ends as skipped, before any of its tests is declared.
export function onlyIn(wanted, why) {
  if (engine === wanted) return;
  console.log(`skipped in ${engine}: ${why}`);
  process.exit(kSkipped);
}
