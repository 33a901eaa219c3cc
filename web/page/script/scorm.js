// The page in a learning platform: a graded exercise's answers, score and
// status go to the platform's SCORM run-time (1.2's `API`, or 2004's
// `API_1484_11`), and its state is kept there as suspend data, from which the
// next visit takes the exercise up. Without a platform (a page opened from
// disk or any web server) nothing here does anything. Nothing the platform
// hands back is trusted: every value read is a string checked by the module,
// every call of the platform may throw or be missing.
// Part of the page's script, joined by make_pages.py with the others into one function (one scope).
  const scorm = (() => {
    const MOST_LEVELS = 7;          // frames searched up for the run-time, as platforms nest them
    const MOST_STATE = 4096;        // SCORM 1.2's suspend data, characters
    // The run-time's names in each version: the same calls under other names.
    const VERSIONS = [
      { key: 'API_1484_11', init: 'Initialize', get: 'GetValue', set: 'SetValue', commit: 'Commit', finish: 'Terminate' },
      { key: 'API', init: 'LMSInitialize', get: 'LMSGetValue', set: 'LMSSetValue', commit: 'LMSCommit', finish: 'LMSFinish' },
    ];

    // The run-time of a version in this window, its parents or its opener's.
    function find(version) {
      const look = (w) => {
        for (let level = 0; w && level <= MOST_LEVELS; level++) {
          try {
            const api = w[version.key];
            if (api && typeof api[version.init] === 'function' && typeof api[version.set] === 'function') return api;
          } catch (e) { return null; /* another origin's frame: the search stops there */ }
          let up = null;
          try { up = w.parent; } catch (e) { up = null; }
          if (!up || up === w) break;
          w = up;
        }
        return null;
      };
      let api = look(window);
      if (!api) {
        try { api = window.opener ? look(window.opener) : null; } catch (e) { api = null; }
      }
      return api;
    }

    let api = null, version = null, started = false, finished = false;
    // Calls the platform; false (or '') for a call that throws or answers no.
    function invoke(name, ...args) {
      if (!api) return '';
      try {
        const r = api[version[name]](...args);
        return r === undefined || r === null ? '' : String(r);
      } catch (e) {
        return '';
      }
    }
    const get = (element) => invoke('get', element).slice(0, MOST_STATE + 1);
    const set = (element, value) => invoke('set', element, String(value)) === 'true';

    for (const v of VERSIONS) {
      const found = find(v);
      if (found) { api = found; version = v; break; }
    }
    const v2004 = () => version && version.key === 'API_1484_11';
    if (api) started = invoke('init', '') === 'true';
    if (!started) api = null;

    // The interactions' next number: the platform's count, if it is a sound one.
    function interactionCount() {
      const n = get('cmi.interactions._count');
      return /^[0-9]{1,4}$/.test(n) ? parseInt(n, 10) : 0;
    }

    return {
      // True while the page talks to a platform.
      get connected() { return !!api && !finished; },
      // The fragment the program starts from: the address's, else the one the
      // package's launch page carries, and the state the platform kept when
      // the learner comes back to an exercise.
      fragment(hash, carried) {
        const base = hash || carried || '';
        if (!api || !/(^|&)exercise=/.test(base)) return base;
        const entry = get(v2004() ? 'cmi.entry' : 'cmi.core.entry');
        const saved = get('cmi.suspend_data');
        if (entry !== 'resume' || !saved) return base;
        return base + '&resume=' + encodeURIComponent(saved);
      },
      // What the program reports after a change of its exercise: the state,
      // the score, the status and the answer just judged.
      graded(report) {
        if (!api || finished || !report || typeof report !== 'object') return;
        if (report.answer) {
          const a = report.answer, n = `cmi.interactions.${interactionCount()}.`;
          set(n + 'id', a.id);
          set(n + 'type', 'fill-in');
          if (v2004()) {
            set(n + 'learner_response', a.response);
            set(n + 'result', a.result === 'correct' ? 'correct' : 'incorrect');
            set(n + 'description', a.description);
          } else {
            set(n + 'student_response', a.response);
            set(n + 'result', a.result);
          }
          set(n + 'weighting', a.weighting);
        }
        if (v2004()) {
          set('cmi.score.min', 0);
          set('cmi.score.max', 100);
          set('cmi.score.raw', report.score);
          set('cmi.score.scaled', report.score / 100);
          set('cmi.completion_status', report.status === 'incomplete' ? 'incomplete' : 'completed');
          set('cmi.success_status', report.status === 'incomplete' ? 'unknown' : report.status);
          set('cmi.exit', 'suspend');
        } else {
          set('cmi.core.score.min', 0);
          set('cmi.core.score.max', 100);
          set('cmi.core.score.raw', report.score);
          set('cmi.core.lesson_status', report.status);
          set('cmi.core.exit', 'suspend');
        }
        if (typeof report.state === 'string' && report.state.length <= MOST_STATE) set('cmi.suspend_data', report.state);
        invoke('commit', '');
      },
      // The page goes: the platform is told once.
      finish() {
        if (!api || finished) return;
        finished = true;
        invoke('commit', '');
        invoke('finish', '');
      },
    };
  })();
  window.addEventListener('pagehide', () => scorm.finish());
  window.addEventListener('beforeunload', () => scorm.finish());
