// The three browser engines the pages are tested in, each from Debian:
// chromium and firefox-esr driven by puppeteer-core (Firefox over WebDriver
// BiDi), WebKitGTK's MiniBrowser by its WebKitWebDriver (webkit.mjs). Each
// starts with a fixed look (one device pixel a CSS pixel, no GPU) and with
// the services that would reach out to the network off, so that a test run
// sends nothing anywhere; and behind a proxy of its own (proxy.mjs) that
// forwards nothing and writes down what reached it (browser.proxy.seen).
// RFL_ENGINES (a comma-separated list) chooses the engines; all three by
// default.
import puppeteer from 'puppeteer-core';
import { startProxy } from './proxy.mjs';
import * as webkit from './webkit.mjs';

export const allEngines = ['chromium', 'firefox', 'webkit'];

export const engines = (process.env.RFL_ENGINES || allEngines.join(','))
  .split(',').map((e) => e.trim()).filter(Boolean);
for (const e of engines) {
  if (!allEngines.includes(e)) throw new Error(`RFL_ENGINES: no engine '${e}'; the engines are ${allEngines.join(', ')}`);
}

// Sandboxed Chromium refuses to start as root, as these sessions run.
const root = () => process.getuid?.() === 0;

const chromiumArgs = [
  '--force-device-scale-factor=1', '--force-color-profile=srgb', '--disable-gpu', '--disable-lcd-text',
  '--hide-scrollbars', '--no-first-run', '--no-default-browser-check',
  // No updates, safe-browsing lists, metrics, translations or suggestions fetched.
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-default-apps',
  '--disable-domain-reliability', '--disable-client-side-phishing-detection', '--disable-breakpad',
  '--no-pings', '--metrics-recording-only', '--disable-extensions',
  // Debian's build signs in to its vendor's accounts and asks for component
  // updates even so: their addresses point at a closed port of this machine.
  '--gaia-url=http://127.0.0.1:9', '--google-apis-url=http://127.0.0.1:9',
  '--component-updater=url-source=http://127.0.0.1:9/update',
  '--disable-features=OptimizationHints,MediaRouter,Translate,AutofillServerCommunication,CertificateTransparencyComponentUpdater,InterestFeedContentSuggestions,NetworkTimeServiceQuerying',
];

// Firefox's services that phone home, all off.
export const firefoxPrefs = {
  'app.update.enabled': false,
  'app.update.auto': false,
  'app.normandy.enabled': false,
  'app.normandy.api_url': '',
  'app.shield.optoutstudies.enabled': false,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.unified': false,
  'toolkit.telemetry.archive.enabled': false,
  'toolkit.telemetry.server': '',
  'datareporting.healthreport.uploadEnabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'network.connectivity-service.enabled': false,
  'network.captive-portal-service.enabled': false,
  'captivedetect.canonicalURL': '',
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'network.predictor.enabled': false,
  'network.http.speculative-parallel-limit': 0,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false,
  'browser.safebrowsing.downloads.remote.enabled': false,
  'browser.safebrowsing.blockedURIs.enabled': false,
  'browser.safebrowsing.provider.google4.updateURL': '',
  'browser.safebrowsing.provider.mozilla.updateURL': '',
  'services.settings.server': 'http://127.0.0.1:9/remote-settings',
  'dom.push.enabled': false,
  'dom.push.connection.enabled': false,
  'dom.push.serverURL': '',
  'extensions.update.enabled': false,
  'extensions.getAddons.cache.enabled': false,
  'extensions.systemAddon.update.enabled': false,
  'browser.search.update': false,
  'browser.search.geoip.url': '',
  'geo.provider.network.url': '',
  'browser.region.network.url': '',
  'browser.newtabpage.enabled': false,
  'browser.newtabpage.activity-stream.feeds.topsites': false,
  'browser.newtabpage.activity-stream.feeds.section.topstories': false,
  'browser.ping-centre.telemetry': false,
  'media.gmp-manager.url': '',
  'media.gmp-gmpopenh264.enabled': false,
  'security.OCSP.enabled': 0,
  'security.remote_settings.crlite_filters.enabled': false,
  'security.remote_settings.intermediates.enabled': false,
  'network.trr.mode': 5,
  'browser.aboutHomeSnippets.updateUrl': '',
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.tabs.warnOnClose': false,
};

const viewport = { width: 1280, height: 1024, deviceScaleFactor: 1, hasTouch: true };

// A browser of the engine: puppeteer's Browser, or the WebKit driver's
// likeness of it (newPage, close). Its engine's name is browser.engine, its
// proxy browser.proxy. ratio: the device pixel ratio WebKit's pages will
// have (the other engines set it per page).
export async function launchEngine(engine, { ratio = 1 } = {}) {
  const proxy = await startProxy();
  let browser;
  try {
    if (engine === 'chromium') {
      const args = [...chromiumArgs, `--proxy-server=http://${proxy.address}`, '--proxy-bypass-list=<-loopback>'];
      if (root()) args.push('--no-sandbox');
      browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
        // A call into the page that hangs fails the test within half a minute.
        protocolTimeout: 30000,
        // A screen with touch, as a tablet's: taps are touches, the mouse still clicks.
        defaultViewport: viewport,
      });
    } else if (engine === 'firefox') {
      const [host, port] = proxy.address.split(':');
      const prefs = { ...firefoxPrefs, 'network.proxy.type': 1, 'network.proxy.http': host, 'network.proxy.http_port': Number(port),
        'network.proxy.ssl': host, 'network.proxy.ssl_port': Number(port), 'network.proxy.allow_hijacking_localhost': true,
        'network.proxy.no_proxies_on': '', 'network.proxy.share_proxy_settings': true };
      browser = await puppeteer.launch({
        browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
        extraPrefsFirefox: prefs, protocolTimeout: 30000, defaultViewport: viewport,
        // A release build takes another remote-settings server only with this set.
        env: { ...process.env, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' },
      });
    } else if (engine === 'webkit') {
      browser = await webkit.launch({ width: viewport.width, height: viewport.height, ratio, proxy: proxy.address });
    } else {
      throw new Error(`no engine '${engine}'`);
    }
  } catch (e) {
    await proxy.close();
    throw e;
  }
  browser.engine = engine;
  browser.proxy = proxy;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await proxy.close();
  };
  return browser;
}
