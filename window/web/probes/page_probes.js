// The page's side of the probes that the test page and the bench's page
// read (page_probes.h); the shipped page links none of this.
//
// As in page_bridge.js, each runtime function used is declared among the
// using function's __deps, kept to those this emscripten knows.

const pelmorProbesRuntime = (...names) => names.filter((name) => Object.hasOwn(LibraryManager.library, name));

mergeInto(LibraryManager.library, {
  // Module.runLattice(): the current run's lattice as an Int16Array, L[x][y]
  // at [y * side + x], or null before the first run.
  page_offerLattice__deps: ['malloc', 'free', 'pelmor_copyLattice', ...pelmorProbesRuntime('$HEAP16')],
  page_offerLattice: function (driver, side) {
    const cells = side * side;
    Module['runLattice'] = function () {
      const memory = _malloc(cells * 2);
      try {
        if (!_pelmor_copyLattice(driver, memory)) return null;
        return HEAP16.slice(memory >> 1, (memory >> 1) + cells);
      } finally {
        _free(memory);
      }
    };
  },

  // Module.inputWaits: how long each input waited, from its event to the
  // program taking it, in milliseconds; the last thousand.
  page_offerInputWaits__deps: ['$pelmorPage'],
  page_offerInputWaits: function () {
    const waits = [];
    Module['inputWaits'] = waits;
    pelmorPage.inputTaken = (input) => {
      if (waits.length === 1000) waits.shift();
      waits.push(performance.now() - input.time);
    };
  },
});
