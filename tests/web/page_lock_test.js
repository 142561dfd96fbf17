// One game across tabs: the page of a second tab waits, says why, and starts the game by
// itself once the first tab is closed. Two copies of the real page script run in node, each
// in a context of its own with a small stand-in for the DOM, over one Web Locks manager
// that keeps a lock for as long as its holder's promise is pending and frees a closed
// tab's locks.
// Usage: node page_lock_test.js path/to/keystrike-page.js
'use strict';
const assert = require('assert');
const fs = require('fs');
const vm = require('vm');

const source = fs.readFileSync(process.argv[2], 'utf8');

// The lock manager of one browser profile: exclusive locks, ifAvailable, a queue.
class LockManager {
    constructor() {
        this.held = new Map();  // name -> tab
        this.queue = [];        // {name, tab, grant}
    }
    forTab(tab) {
        return {
            request: (name, options, callback) => {
                if (typeof options === 'function') [callback, options] = [options, {}];
                return new Promise((resolve, reject) => {
                    const grant = () => {
                        this.held.set(name, tab);
                        Promise.resolve()
                            .then(() => callback({name, mode: 'exclusive'}))
                            .then(resolve, reject)
                            .finally(() => this.release(name, tab));
                    };
                    if (!this.held.has(name)) return grant();
                    if (options.ifAvailable) {
                        return Promise.resolve().then(() => callback(null)).then(resolve, reject);
                    }
                    this.queue.push({name, tab, grant});
                });
            },
        };
    }
    release(name, tab) {
        if (this.held.get(name) !== tab) return;
        this.held.delete(name);
        const next = this.queue.findIndex(q => q.name === name && !q.tab.closed);
        if (next >= 0) this.queue.splice(next, 1)[0].grant();
    }
    close(tab) {
        tab.closed = true;
        for (const [name, holder] of this.held) {
            if (holder === tab) this.release(name, tab);
        }
    }
}

// A WebGL context that draws nothing and has no extensions to turn on.
const webgl = {getSupportedExtensions: () => [], getExtension() {}, clearColor() {}, clear() {}};

function element() {
    return {
        getContext: () => webgl,
        style: {},
        textContent: '',
        title: '',
        firstChild: {style: {}},
        setAttribute() {},
        addEventListener() {},
        focus() {},
    };
}

// One tab with the page: what it shows, and whether it has started loading the game.
function openTab(locks) {
    const tab = {closed: false, scripts: [], elements: {}};
    const document = {
        documentElement: {lang: 'en'},
        getElementById: id => (tab.elements[id] = tab.elements[id] || element()),
        createElement: kind => kind === 'canvas' ? {getContext: () => webgl} : element(),
        addEventListener() {},
        body: {appendChild: script => tab.scripts.push(script.src)},
    };
    const context = {
        document,
        navigator: {language: 'en', languages: ['en'], locks: locks.forTab(tab)},
        location: {search: ''},
        URLSearchParams,
        WebAssembly,
        performance: {now: () => 0},
        setTimeout: () => 0,
        clearTimeout() {},
        console: {log() {}, warn() {}},
        fetch: () => Promise.resolve(
            {ok: true, body: null, arrayBuffer: () => Promise.resolve(new ArrayBuffer(1))}),
    };
    context.window = context;
    context.window.WebGLRenderingContext = function() {};
    context.window.addEventListener = () => {};
    vm.runInNewContext(source, context);
    return tab;
}

const settle = () => new Promise(resolve => setImmediate(resolve));

(async () => {
    const locks = new LockManager();
    const first = openTab(locks);
    await settle();
    assert.deepStrictEqual(first.scripts, ['keystrike.js'], 'the first tab starts the game');

    const second = openTab(locks);
    await settle();
    assert.deepStrictEqual(second.scripts, [], 'a second tab must not start a second game');
    assert.strictEqual(second.elements.problem.style.display, 'flex');
    assert.match(second.elements['problem-text'].textContent, /already open in another tab/);

    locks.close(first);
    await settle();
    assert.deepStrictEqual(second.scripts, ['keystrike.js'], 'the waiting tab starts by itself');
    assert.strictEqual(second.elements.problem.style.display, 'none');

    // A browser without Web Locks plays as before.
    const noLocks = openTab({forTab: () => undefined});
    await settle();
    assert.deepStrictEqual(noLocks.scripts, ['keystrike.js']);
    console.log('one game across tabs: the second tab waits and starts once the first closes');
})().catch(e => {
    console.error(e);
    process.exit(1);
});
