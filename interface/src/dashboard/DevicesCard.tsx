import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card, CardContent, CardHeader } from '@/components/ui/card';
import { useDevicesPage } from './useDevicesPage';
import type { DeviceRow } from './types';

/** The date part of the server's text; the dash is the same in every language. */
const lastSeen = (device: DeviceRow) => (device.lastAccessed === null ? '—' : device.lastAccessed.slice(0, 10));

export function DevicesCard() {
  const { t } = useTranslation();
  const { page, devicesPage, devicesError, previous, next } = useDevicesPage();
  const devices = devicesPage?.devices ?? [];
  const titleId = useId();
  return (
    <Card role="region" aria-labelledby={titleId}>
      <CardHeader className="pb-3">
        <h2 id={titleId} className="text-sm font-semibold">
          {t('dashboard.devicesTitle')}
        </h2>
      </CardHeader>
      <CardContent className="space-y-3">
        {devicesError !== null ? (
          <p className="text-sm text-destructive">{devicesError}</p>
        ) : devices.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">{t('dashboard.noDevices')}</p>
        ) : (
          <table className="w-full text-sm">
            <thead>
              <tr className="text-left text-xs text-muted-foreground">
                {['deviceName', 'platform', 'clientVersion', 'deviceUser', 'lastAccessed'].map((key) => (
                  <th key={key} scope="col" className="px-2 py-1.5 font-semibold">
                    {t(`dashboard.${key}`)}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {devices.map((device, i) => (
                <tr key={i} className="border-t border-border">
                  <td className="px-2 py-1.5">{device.deviceName}</td>
                  <td className="px-2 py-1.5 font-mono text-xs">{device.platform}</td>
                  <td className="px-2 py-1.5 font-mono text-xs">{device.clientVersion}</td>
                  <td className="px-2 py-1.5">{device.userName === '' ? device.user : device.userName}</td>
                  <td className="px-2 py-1.5 font-mono text-xs tabular-nums">{lastSeen(device)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
        <div className="flex justify-end gap-2">
          <Button type="button" variant="outline" size="sm" disabled={page <= 1} onClick={previous}>
            {t('dashboard.prevPage')}
          </Button>
          <Button type="button" variant="outline" size="sm" disabled={!devicesPage?.hasNextPage} onClick={next}>
            {t('dashboard.nextPage')}
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
