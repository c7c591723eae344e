import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { CardHeader } from '@/components/ui/card-header';
import { DataTable } from '@/components/ui/data-table';
import { Pager } from '@/components/ui/pager';
import { TableCell } from '@/components/ui/table-cell';
import { TableRow } from '@/components/ui/table-row';
import { useDevicesPage } from './useDevicesPage';
import type { DeviceRow } from './types';

const columns = ['deviceName', 'platform', 'clientVersion', 'deviceUser', 'lastAccessed'];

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
          <DataTable columns={columns.map((key) => ({ key, label: t(`dashboard.${key}`) }))}>
            {devices.map((device, i) => (
              <TableRow key={i}>
                <TableCell>{device.deviceName}</TableCell>
                <TableCell className="font-mono text-xs">{device.platform}</TableCell>
                <TableCell className="font-mono text-xs">{device.clientVersion}</TableCell>
                <TableCell>{device.userName === '' ? device.user : device.userName}</TableCell>
                <TableCell nowrap className="font-mono text-xs tabular-nums">
                  {lastSeen(device)}
                </TableCell>
              </TableRow>
            ))}
          </DataTable>
        )}
        {/* A single page needs no way back or on. */}
        {(page > 1 || devicesPage?.hasNextPage) && (
          <Pager
            position={t('dashboard.page', { page })}
            previousLabel={t('dashboard.prevPage')}
            nextLabel={t('dashboard.nextPage')}
            hasPrevious={page > 1}
            hasNext={devicesPage?.hasNextPage ?? false}
            onPrevious={previous}
            onNext={next}
          />
        )}
      </CardContent>
    </Card>
  );
}
